// Loading test bytes into a document and reading them back.
#pragma once

#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// Doc: a document, or an editor core that holds one.
template <typename Doc> void LoadBytes(Doc& doc, const std::vector<uint8_t>& bytes) {
    vid::TVIDMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    doc.LoadFromStream(s);
}

template <typename Doc> std::vector<uint8_t> Contents(const Doc& doc) {
    return {doc.GetFastPointer(), doc.GetFastPointer() + doc.GetDataSize()};
}

} // namespace testsupport
