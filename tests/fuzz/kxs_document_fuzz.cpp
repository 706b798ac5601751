// The sectioned mark-up readers and their typed getters over any bytes: the
// narrow file reader, the wide file reader and the in-memory wide text, each
// with and without a section selection. The first byte picks the reader and
// the section; the rest is the document. Each reader must read what the grammar
// reads over the whole stream (a selected section is found in a copy of the text).

#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "markup/kxs_document.h"
#include "markup/kxs_grammar.h"

namespace {

// Parses each input twice, once through a document reader and once through
// kxs::parser::ParseDocument, and traps in ReadsAsTheGrammar when the result, the names or the
// objects differ. The typed getters then run over a few fixed keys and one taken from the
// document; their answers are not compared, so they are tested only for faults and failed checks.
// WalkAll finishes by iterating over what was parsed. The low two bits of the first byte index
// this table, so it must keep four entries: a first byte of 6 gives 6 & 3 = 2, "Main".
const char* const kSections[] = {"", "1", "Main", "10"};

// Asks for each key without an object name and, when the document has names, once more within the
// last of them.
template <class Doc, class S>
void ProbeStrings(Doc& doc, const std::vector<S>& keys) {
    for (const S& key : keys) {
        S text;
        doc.template Get<S>(key, text);
        if (!doc.names.empty()) doc.template Get<S>(key, text, doc.names.back());
    }
}

// The object name is spelt out as characters because S may be a narrow or a wide string, and a
// literal would fit only one of them.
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
    // Both loops break after one step, so only the first object is looked at; if it has no
    // members, the fixed keys stand alone.
    for (const auto& [name, object] : doc) {
        for (const auto& member : object) {
            keys.push_back(member.first);
            break;
        }
        break;
    }
    return keys;
}

// Declared ahead because SameValue and SameObject call each other for nested objects.
template <class C>
bool SameObject(const kxs::parser::basic_object<C>& a, const kxs::parser::basic_object<C>& b);

// std::any has no equality of its own, so the types are matched first and the value is then
// compared as that type. The casts of b can't give null, since b is known to hold the same type as
// a.
template <class C>
bool SameValue(const std::any& a, const std::any& b) {
    if (a.type() != b.type()) return false;
    if (!a.has_value()) return true;
    if (auto v = std::any_cast<int>(&a)) return *v == *std::any_cast<int>(&b);
    // Comparing the bytes lets a NaN equal an identical NaN, which == would refuse, and tells 0.0
    // from -0.0.
    if (auto v = std::any_cast<double>(&a)) return std::memcmp(v, std::any_cast<double>(&b), sizeof *v) == 0;
    if (auto v = std::any_cast<bool>(&a)) return *v == *std::any_cast<bool>(&b);
    if (auto v = std::any_cast<const char*>(&a)) return *v == *std::any_cast<const char*>(&b);
    if (auto v = std::any_cast<std::basic_string<C>>(&a)) return *v == *std::any_cast<std::basic_string<C>>(&b);
    if (auto v = std::any_cast<kxs::parser::basic_object<C>>(&a))
        return SameObject(*v, *std::any_cast<kxs::parser::basic_object<C>>(&b));
    // A type not listed above counts as a difference, so a new kind of value in the grammar needs
    // its own line here.
    return false;
}

template <class C>
bool SameObject(const kxs::parser::basic_object<C>& a, const kxs::parser::basic_object<C>& b) {
    // With the member counts equal, finding each member of a in b is enough; b can't hold an extra
    // one.
    if (a.name != b.name || a.keys != b.keys || a.members.size() != b.members.size()) return false;
    for (const auto& [key, value] : a.members) {
        auto other = b.members.find(key);
        if (other == b.members.end() || !SameValue<C>(value, other->second)) return false;
    }
    return true;
}

// The grammar over `in` from its start gives the document's result, names and objects.
template <class Doc, class C>
void ReadsAsTheGrammar(Doc& doc, bool result, std::basic_istream<C>& in) {
    KxsObjectMap<C> objects;
    std::vector<std::basic_string<C>> names;
    const bool expected = kxs::parser::ParseDocument(in, doc.section, objects, names);
    // The names and objects must agree even when both parses report failure, so what was read
    // before a failure is compared too.
    bool same = expected == result && names == doc.names && doc.objects && objects.size() == doc.objects->size();
    for (auto it = objects.begin(); same && it != objects.end(); ++it) {
        auto other = doc.objects->find(it->first);
        same = other != doc.objects->end() && SameObject(it->second, other->second);
    }
    if (!same) {
        std::fprintf(stderr, "\nthe reader and the grammar read the document otherwise\n");
        __builtin_trap();
    }
}

// Adding up the key lengths makes the loop read each member's key, not just step past it.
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

    // The bits above the section choice pick the reader: a first byte of 6 gives 6 >> 2 = 1, the
    // wide file reader, and 255 gives 63 % 3 = 0, the narrow one.
    switch ((pick >> 2) % 3) {
        case 0: {
            fuzz::WriteWholeFile(file, text);
            KxsFileDocument doc(file.c_str());
            // The section has to be set before Parse, and ReadsAsTheGrammar hands the same one to
            // the grammar.
            doc.section = section;
            const bool result = doc.Parse();
            {
                std::ifstream in(file, std::ios_base::in);
                // The classic locale keeps the expected reading independent of the global locale.
                in.imbue(std::locale::classic());
                ReadsAsTheGrammar(doc, result, in);
            }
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
            // Declared before the document, which is given only a pointer to it, so that it
            // outlives the document.
            const std::wstring path = file.wstring();
            KxsWideFileDocument doc(path.c_str());
            doc.section.assign(section.begin(), section.end());
            const bool result = doc.Parse();
            {
                // The file's bytes widened one by one, as the reader's stream converts them.
                std::wstring widened;
                // Without the step through unsigned char, a byte such as 0xE9 would be
                // sign-extended where char is signed, instead of becoming 0x00E9.
                for (char c : text) widened += static_cast<wchar_t>(static_cast<unsigned char>(c));
                std::wistringstream in(widened);
                in.imbue(std::locale::classic());
                ReadsAsTheGrammar(doc, result, in);
            }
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
            const bool result = doc.Parse();
            {
                // The document gets a bare pointer with no length, so the grammar is likewise
                // given only the text before the first NUL.
                std::wistringstream in(std::wstring(wide.c_str()));
                in.imbue(std::locale::classic());
                ReadsAsTheGrammar(doc, result, in);
            }
            ProbeStrings(doc, KeysOf<KxsStringDocument, std::wstring>(doc));
            WalkAll(doc);
            break;
        }
    }
    return 0;
}
