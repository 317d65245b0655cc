/*
 * Finds a decoded image by numbered resource id or by relative path, and prefers a PNG in the
 * override folder to the embedded copy. The constructor indexes each embedded file named
 * "<number>.png". bitmap and named build a cache key, an embedded path and an override path for
 * load, which decodes each key once under the mutex. bitmap also remembers its answer per id, and
 * setOverrideFolder empties both caches.
 */
#include "imaging/resources.h"

#include <charconv>

#include "imaging/embedded.h"
#include "imaging/png.h"

namespace corvane::imaging {

namespace {

// The name after the last slash must parse wholly as an int before ".png": "templates/157.png"
// gives 157, while "157a.png", ".png" or an out-of-range number give nothing.
std::optional<int> numberedId(std::string_view path) {
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".png")
        return std::nullopt;
    name.remove_suffix(4);
    int id = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (ec != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return id;
}

const EmbeddedFile* findEmbedded(std::string_view path) {
    static const std::vector<EmbeddedFile> files = embeddedFiles();  // constant data
    for (const auto& f : files)
        if (f.path == path)
            return &f;
    return nullptr;
}

}  // namespace

ResourceStore::ResourceStore() {
    for (const auto& f : embeddedFiles())
        if (auto id = numberedId(f.path))
            pathById_.emplace(*id, std::string(f.path));
}

void ResourceStore::setOverrideFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    overrideFolder_ = std::move(folder);
    cache_.clear();
    byId_.clear();
}

const platform::Image* ResourceStore::bitmap(int id) {
    // The readers ask for the same templates on every pass: which file holds one is found out
    // on its first use only (with an override folder that takes a look at the file system).
    {
        std::lock_guard lock(mutex_);
        if (auto known = byId_.find(id); known != byId_.end())
            return known->second;
    }
    auto it = pathById_.find(id);
    // An id with no embedded file leaves this empty, so only the override folder can supply it.
    std::string embedded = it == pathById_.end() ? std::string() : it->second;
    std::filesystem::path over;
    if (!overrideFolder_.empty()) {
        over = overrideFolder_ / (std::to_string(id) + ".png");
        // "<folder>/157.png" is tried first, then the embedded file's relative path under the
        // folder.
        if (!embedded.empty() && !std::filesystem::exists(over))
            over = overrideFolder_ / embedded;
    }
    // The "#" prefix keeps id keys apart from named's path keys.
    const platform::Image* image = load("#" + std::to_string(id), embedded, over);
    std::lock_guard lock(mutex_);
    byId_.emplace(id, image);
    return image;
}

const platform::Image* ResourceStore::named(std::string_view path) {
    std::filesystem::path over = overrideFolder_.empty() ? std::filesystem::path() : overrideFolder_ / path;
    return load(std::string(path), std::string(path), over);
}

const platform::Image* ResourceStore::load(const std::string& key, const std::string& embeddedPath,
                                           const std::filesystem::path& overridePath) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        std::optional<platform::Image> image;
        std::error_code ec;
        if (!overridePath.empty() && std::filesystem::is_regular_file(overridePath, ec))
            image = readPngFile(overridePath);
        if (!image && !embeddedPath.empty())
            if (const EmbeddedFile* f = findEmbedded(embeddedPath))
                image = decodePng(f->bytes);
        // A failed decode is cached as an empty optional, so it is not retried until the folder
        // changes; std::map keeps entry addresses stable for byId_ and callers.
        it = cache_.emplace(key, std::move(image)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace corvane::imaging
