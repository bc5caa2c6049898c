/*
 * Claims a folder by creating it, hands out paths inside it, and deletes the tree when the object
 * goes.
 */
#pragma once
// A fresh folder under the system's temp folder, removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fh::testing {

class TempFolder {
public:
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("fernhollow-store-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            // False means the folder exists already, so the next number is tried.
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace fh::testing
