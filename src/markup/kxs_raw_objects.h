#pragma once

// A file of bare ".kxs" objects read with every value kept as the text it is written
// as: a quoted value without its quotes (\" read as a quote), anything else as it
// stands between its parentheses. So a quoted text that begins with "true" or holds only
// digits stays a text. Objects of the same name are all kept, in file order.

#include <string>
#include <vector>

namespace pv {

struct KxsRawMember {
    std::string key;
    std::string value;
    bool quoted = false;
};

struct KxsRawObject {
    std::string name;
    std::vector<KxsRawMember> members;
};

struct KxsRawScan {
    std::vector<KxsRawObject> objects;  // every object read whole
    bool complete = false;              // the text ended after a whole object (or held none)
};

KxsRawScan ScanKxsRawObjects(const std::string& bytes);

// An unquoted value that is a whole decimal int ("-12"); false for anything else.
bool ParseKxsRawInt(const KxsRawMember& member, int& out);

}  // namespace pv
