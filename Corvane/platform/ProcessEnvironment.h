#pragma once

class QProcessEnvironment;

namespace corvane {

// The process environment, read once at first use and shared by every reader, so that all
// parts of one run see the same values.
const QProcessEnvironment& processEnvironment();

} // namespace corvane
