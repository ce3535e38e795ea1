/*
 * Sets the message of the size error; its figures must follow CrangeImport::limitBytes.
 */
#include "CorvanePersistence/rangefiles/CrangeErrors.h"

namespace corvane {

CrangeFileTooLarge::CrangeFileTooLarge()
    : Error("The range file is larger than 1 MiB, so it was not read. Choose a range file of at most "
            "1,048,576 bytes.")
{
}

} // namespace corvane
