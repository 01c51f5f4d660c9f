#pragma once
// The base of records kept in the save store: each is one JSON document, stored under its type's name in
// the persistent data directory and written whole.

#include <string>
#include <string_view>

namespace game {

class DataCenter {
public:
    virtual ~DataCenter() = default;

    // Writes the whole record to the save store. A save that cannot be written is logged and play goes on
    // with the record in memory; the previous file stays as it was.
    void SaveData();

    // The stored document, byte for byte.
    virtual std::string ToDocument() const = 0;
    // Reads a stored document over this record's values; throws std::runtime_error when it cannot be read,
    // which may leave the record half read.
    virtual void ReadDocument(std::string_view document) = 0;

protected:
    DataCenter() = default;
    DataCenter(const DataCenter&) = default;
    DataCenter& operator=(const DataCenter&) = default;

private:
    // The save-store identifier, filled in by the first save; not part of the document.
    std::string _typeName;
};

} // namespace game
