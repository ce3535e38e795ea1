#include "Corvane/platform/QtExecutor.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace corvane {

std::unique_ptr<Executor> makeQtExecutor(QObject* mainContext)
{
    QPointer<QObject> context(mainContext);
    return std::make_unique<PoolExecutor>([context](Executor::Job job) {
        if (!context)
            return;
        QMetaObject::invokeMethod(context.data(), std::move(job), Qt::QueuedConnection);
    });
}

} // namespace corvane
