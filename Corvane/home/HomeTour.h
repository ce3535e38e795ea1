#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QObject>

#include <optional>

namespace corvane {

// What Home needs of the running guided tour: the sample spot to replay from while the tour
// waits on its Home step, and whether a spot card is the tour's sample-card target.
class HomeTour : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The sample spot's id while the tour asks Home to replay from it; else none.
    virtual std::optional<Uuid> replaySampleSpotID() const = 0;
    virtual bool isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const = 0;

signals:
    void replaySampleSpotIDChanged();
};

} // namespace corvane
