#include "encoding/table_encoding.h"

#include "encoding/encoding_detector.h"

namespace cuewright {

std::string detect_text_encoding(const TextTable& texts) {
    EncodingDetector detector;
    for (std::size_t i = 1; i <= texts.count(); ++i) {
        // One text a line, as the file had them.
        if (!detector.add(texts.entry(i)) || !detector.add("\n")) break;
    }
    return detector.encoding();
}

}  // namespace cuewright
