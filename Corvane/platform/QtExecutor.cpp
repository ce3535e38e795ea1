#include "Corvane/platform/QtExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <mutex>

namespace corvane {

namespace {

class JobEvent final : public QEvent {
public:
    explicit JobEvent(Executor::Job job) : QEvent(type()), mJob(std::move(job)) {}

    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    void run() { mJob(); }

private:
    Executor::Job mJob;
};

class JobReceiver;

// Where background threads hand jobs to the main thread. The receiver is read and posted
// to under the lock, and cleared under it before the receiver goes, so no thread posts to a
// receiver that is being destroyed.
struct Mailbox {
    std::mutex mutex;
    JobReceiver* receiver = nullptr;

    void post(Executor::Job job);
};

// Runs the posted jobs on its thread; a child of the main context, so it goes with it, and
// Qt drops the jobs still queued for it.
class JobReceiver final : public QObject {
public:
    JobReceiver(std::shared_ptr<Mailbox> mailbox, QObject* parent) : QObject(parent), mMailbox(std::move(mailbox))
    {
        std::lock_guard lock(mMailbox->mutex);
        mMailbox->receiver = this;
    }

    ~JobReceiver() override
    {
        std::lock_guard lock(mMailbox->mutex);
        mMailbox->receiver = nullptr;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != JobEvent::type())
            return QObject::event(event);
        static_cast<JobEvent*>(event)->run();
        return true;
    }

private:
    std::shared_ptr<Mailbox> mMailbox;
};

void Mailbox::post(Executor::Job job)
{
    std::lock_guard lock(mutex);
    if (receiver)
        QCoreApplication::postEvent(receiver, new JobEvent(std::move(job)));
}

class QtExecutor final : public Executor {
public:
    QtExecutor(ThreadPool& pool, QObject* mainContext)
        : mMailbox(std::make_shared<Mailbox>()),
          mReceiver(mainContext ? new JobReceiver(mMailbox, mainContext) : nullptr),
          mPool(pool, [mailbox = mMailbox](Job job) { mailbox->post(std::move(job)); })
    {
    }

    // Runs on the main thread, as does the receiver's end, so the guard is read where it
    // is used. Jobs still running after this find no receiver and their results are dropped.
    ~QtExecutor() override { delete mReceiver.data(); }

    void runInBackground(Job job) override { mPool.runInBackground(std::move(job)); }
    void postToMain(Job job) override { mPool.postToMain(std::move(job)); }
    ThreadPool* pool() override { return mPool.pool(); }

private:
    std::shared_ptr<Mailbox> mMailbox;
    QPointer<JobReceiver> mReceiver;
    PoolExecutor mPool;
};

} // namespace

std::unique_ptr<Executor> makeQtExecutor(ThreadPool& pool, QObject* mainContext)
{
    return std::make_unique<QtExecutor>(pool, mainContext);
}

std::function<void(Executor::Job)> mainThreadPoster(QObject* mainContext)
{
    auto mailbox = std::make_shared<Mailbox>();
    new JobReceiver(mailbox, mainContext);
    return [mailbox](Executor::Job job) { mailbox->post(std::move(job)); };
}

} // namespace corvane
