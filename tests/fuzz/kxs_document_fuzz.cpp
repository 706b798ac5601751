// The sectioned mark-up readers and their typed getters over any bytes: the
// narrow file reader, the wide file reader and the in-memory wide text, each
// with and without a section selection. The first byte picks the reader and
// the section; the rest is the document.

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "markup/kxs_document.h"

namespace {

const char* const kSections[] = {"", "1", "Main", "10"};

template <class Doc, class S>
void ProbeStrings(Doc& doc, const std::vector<S>& keys) {
    for (const S& key : keys) {
        S text;
        doc.template Get<S>(key, text);
        if (!doc.names.empty()) doc.template Get<S>(key, text, doc.names.back());
    }
}

template <class Doc, class S>
void ProbeInts(Doc& doc, const std::vector<S>& keys) {
    for (const S& key : keys) {
        int value = 0;
        doc.template Get<int>(key, value);
        doc.template Get<int>(key, value, S{'O', 'b', 'j', 'e', 'c', 't'});
    }
}

// The fixed keys the program asks for, and the first key the document holds.
template <class Doc, class S>
std::vector<S> KeysOf(Doc& doc) {
    std::vector<S> keys;
    for (const char* key : {"x", "txt", "enable", "version", "PathPt"}) keys.emplace_back(key, key + std::char_traits<char>::length(key));
    for (const auto& [name, object] : doc) {
        for (const auto& member : object) {
            keys.push_back(member.first);
            break;
        }
        break;
    }
    return keys;
}

template <class Doc>
void WalkAll(const Doc& doc) {
    std::size_t seen = 0;
    for (const auto& [name, object] : doc)
        for (const auto& member : object) seen += member.first.size();
    (void)seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned pick = data[0];
    const std::string section = kSections[pick & 3];
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    const std::filesystem::path file = fuzz::ScratchFolder() / "document.kxs";

    switch ((pick >> 2) % 3) {
        case 0: {
            fuzz::WriteWholeFile(file, text);
            KxsFileDocument doc(file.c_str());
            doc.section = section;
            doc.Parse();
            std::vector<std::string> keys = KeysOf<KxsFileDocument, std::string>(doc);
            ProbeStrings(doc, keys);
            ProbeInts(doc, keys);
            for (const std::string& key : keys) {
                double d = 0;
                bool b = false;
                doc.Get<double>(key, d);
                doc.Get<bool>(key, b);
            }
            WalkAll(doc);
            break;
        }
        case 1: {
            fuzz::WriteWholeFile(file, text);
            const std::wstring path = file.wstring();
            KxsWideFileDocument doc(path.c_str());
            doc.section.assign(section.begin(), section.end());
            doc.Parse();
            std::vector<std::wstring> keys = KeysOf<KxsWideFileDocument, std::wstring>(doc);
            ProbeStrings(doc, keys);
            ProbeInts(doc, keys);
            WalkAll(doc);
            break;
        }
        default: {
            const std::wstring wide = fuzz::Utf16Units(text);
            KxsStringDocument doc(wide.c_str());
            doc.section.assign(section.begin(), section.end());
            doc.Parse();
            ProbeStrings(doc, KeysOf<KxsStringDocument, std::wstring>(doc));
            WalkAll(doc);
            break;
        }
    }
    return 0;
}
