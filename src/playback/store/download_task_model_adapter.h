#pragma once

#include "playback/store/download_task_model.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <string>

namespace kivorel {

// Codec of a record kind in the task store. A record of type id t is written
// with the type byte t + 32.
class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;
    virtual int typeId() const = 0;

    // Same object, or same class with the same type id.
    friend bool operator==(const TypeAdapter &a, const TypeAdapter &b);
};

size_t qHash(const TypeAdapter &adapter, size_t seed = 0) noexcept;

// Codec of DownloadTaskModel: type id 0, type byte 32.
class DownloadTaskModelAdapter final : public TypeAdapter {
public:
    static constexpr int kTypeId = 0;
    int typeId() const override { return kTypeId; }

    // The whole frame of a task stored under keyUtf8; throws store::StoreError
    // when the record does not fit the layout.
    std::string encodeFrame(const QByteArray &keyUtf8, const DownloadTaskModel &task) const;
};

// Process-wide codecs by type id (0 to 223).
class TypeAdapterRegistry {
public:
    static TypeAdapterRegistry &instance();

    bool isRegistered(int typeId) const;
    // Throws store::StoreError for an id outside 0..223 or one already taken.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    std::shared_ptr<const TypeAdapter> adapter(int typeId) const;

private:
    std::map<int, std::shared_ptr<const TypeAdapter>> m_adapters;
};

} // namespace kivorel
