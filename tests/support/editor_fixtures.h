// Loading test bytes into a document and reading them back.
#pragma once

#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline void LoadBytes(vid::TVIDDocument& doc, const std::vector<uint8_t>& bytes) {
    vid::TVIDMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    doc.LoadFromStream(s);
}

inline std::vector<uint8_t> Contents(const vid::TVIDDocument& doc) {
    return {doc.GetFastPointer(), doc.GetFastPointer() + doc.GetDataSize()};
}

} // namespace testsupport
