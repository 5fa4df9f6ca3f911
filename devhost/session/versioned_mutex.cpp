#include "session/versioned_mutex.h"

namespace devhost {

void VersionedMutex::lock()
{
    mutex_.lock();
}

bool VersionedMutex::try_lock()
{
    return mutex_.try_lock();
}

void VersionedMutex::unlock()
{
    ++version_;
    mutex_.unlock();
    changed_.notify_all();
}

void VersionedMutex::stopWatching()
{
    {
        const std::lock_guard<std::mutex> held(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

UnlockGuard::UnlockGuard(VersionedMutex *mutex) : mutex_(mutex)
{
    if (mutex_ != nullptr) {
        mutex_->unlock();
    }
}

UnlockGuard::~UnlockGuard()
{
    if (mutex_ != nullptr) {
        mutex_->lock();
    }
}

}  // namespace devhost
