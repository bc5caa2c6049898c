/*
 * Passes sets on to the inner store and gives the host a new commit number once they have reached
 * the file. The paths that change the store end in done(), which stays quiet inside a batch and
 * while the store reports a write fault.
 */
#include "platform/store_write_back.h"

#include "platform/host.h"

namespace fh {

void WrittenBackPrefs::setInt(const std::string& key, int value) {
    inner_->setInt(key, value);
    done();
}
void WrittenBackPrefs::setFloat(const std::string& key, float value) {
    inner_->setFloat(key, value);
    done();
}
void WrittenBackPrefs::setString(const std::string& key, const std::string& value) {
    inner_->setString(key, value);
    done();
}

void WrittenBackPrefs::batch(const std::function<void()>& sets) {
    ++depth_;
    try {
        inner_->batch(sets);
    } catch (...) {
        // The depth must come down on a throw too, or done() would stay quiet for good. The failed
        // batch itself counts no commit.
        --depth_;
        throw;
    }
    --depth_;
    done();
}

bool WrittenBackPrefs::retryHeld() {
    const bool clear = inner_->retryHeld();
    if (clear) done();
    return clear;
}

bool WrittenBackPrefs::replaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries) {
    const bool replaced = inner_->replaceAll(entries);
    if (replaced) done();
    return replaced;
}

void WrittenBackPrefs::done() {
    // A held set has not reached the file: it counts once a retry brings it in.
    if (depth_ > 0 || inner_->writeFault() != StoreFault::None) return;
    host::storeCommitted(++committed_);
}

}  // namespace fh
