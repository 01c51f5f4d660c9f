#pragma once
// A table imported from a spreadsheet: its rows in spreadsheet order. Rows read themselves from one JSON
// object each.

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace game {

template <class Row>
struct Table {
    // Where the rows came from; kept for the editor, never read while playing.
    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;

    // A table stored without rows reads as an empty one.
    void Read(const engine::FieldReader& reader) {
        reader.Read("SheetName", SheetName);
        reader.Read("WorksheetName", WorksheetName);
        dataArray.clear();
        if (!reader.Has("dataArray")) {
            return;
        }
        const engine::Json& rows = reader.Raw()["dataArray"];
        if (!rows.is_array()) {
            engine::Log::Warning(reader.Context().Source() + ": dataArray is not a list of rows");
            return;
        }
        for (const engine::Json& row : rows) {
            engine::FieldReader rowReader(row, reader.Context());
            dataArray.emplace_back().Read(rowReader);
        }
    }
};

} // namespace game
