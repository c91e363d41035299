/*
 * Keeps the codecs by type id and encodes a download task as one frame. Registration refuses bad
 * or taken ids, so an id, once taken, keeps its codec for the whole run.
 */
#include "playback/store/download_task_model_adapter.h"

#include "playback/store/task_codec.h"

#include <QHashFunctions>

#include <typeinfo>

namespace kivorel {

bool operator==(const TypeAdapter &a, const TypeAdapter &b)
{
    return &a == &b || (typeid(a) == typeid(b) && a.typeId() == b.typeId());
}

size_t qHash(const TypeAdapter &adapter, size_t seed) noexcept
{
    // Adapters that compare equal share a type id and so get the same hash, as hash containers
    // need.
    return size_t(adapter.typeId()) ^ seed; // the type id itself
}

std::string DownloadTaskModelAdapter::encodeFrame(const QByteArray &keyUtf8, const DownloadTaskModel &task) const
{
    std::string out;
    // Only a starting capacity; a longer frame makes the string grow.
    out.reserve(4096);
    store::appendTaskFrame(out, keyUtf8, task);
    return out;
}

TypeAdapterRegistry &TypeAdapterRegistry::instance()
{
    static TypeAdapterRegistry registry;
    return registry;
}

bool TypeAdapterRegistry::isRegistered(int typeId) const { return m_adapters.count(typeId) != 0; }

void TypeAdapterRegistry::registerAdapter(std::shared_ptr<const TypeAdapter> adapter)
{
    const int id = adapter->typeId();
    // The type byte is the id plus 32, so 223 gives 255, the largest value a byte holds.
    if (id < 0 || id > 223)
        throw store::StoreError("record type ids run from 0 to 223");
    if (isRegistered(id))
        throw store::StoreError("a codec is already registered for type id " + std::to_string(id));
    m_adapters.emplace(id, std::move(adapter));
}

std::shared_ptr<const TypeAdapter> TypeAdapterRegistry::adapter(int typeId) const
{
    // An unknown id gives null rather than an exception, so callers must test the result.
    auto it = m_adapters.find(typeId);
    return it == m_adapters.end() ? nullptr : it->second;
}

} // namespace kivorel
