#pragma once
// Checks the shape of a machine output: the fields of a JSON object, in order, with the JSON
// type of each. Outputs are parsed with ordered_json so the order can be checked too.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace corvane::testing {

enum class JsonType { String, Integer, Number, Boolean, Array, Object };

struct JsonField {
    const char* name;
    JsonType type;  // Number: any number (whole values are written without a fraction)
};

inline bool hasType(const nlohmann::ordered_json& v, JsonType t) {
    switch (t) {
        case JsonType::String:
            return v.is_string();
        case JsonType::Integer:
            return v.is_number_integer();
        case JsonType::Number:
            return v.is_number();
        case JsonType::Boolean:
            return v.is_boolean();
        case JsonType::Array:
            return v.is_array();
        case JsonType::Object:
            return v.is_object();
    }
    return false;
}

// `j` is an object with exactly `fields`, in that order, each of its type.
inline void expectFields(const nlohmann::ordered_json& j, const std::vector<JsonField>& fields,
                         const std::string& what) {
    ASSERT_TRUE(j.is_object()) << what << ": " << j.dump();
    std::vector<std::string> names, expected;
    for (const auto& [name, value] : j.items()) names.push_back(name);
    for (const JsonField& f : fields) expected.push_back(f.name);
    EXPECT_EQ(names, expected) << what;
    for (const JsonField& f : fields)
        if (j.contains(f.name)) {
            EXPECT_TRUE(hasType(j[f.name], f.type)) << what << ": " << f.name << " is " << j[f.name].dump();
        }
}

// Every element of the array `a` has `fields`.
inline void expectEachFields(const nlohmann::ordered_json& a, const std::vector<JsonField>& fields,
                             const std::string& what) {
    ASSERT_TRUE(a.is_array()) << what << ": " << a.dump();
    for (std::size_t i = 0; i < a.size(); ++i)
        expectFields(a[i], fields, what + "[" + std::to_string(i) + "]");
}

// An array of `n` [x, y] integer pairs (n < 0: any length).
inline void expectPoints(const nlohmann::ordered_json& a, int n, const std::string& what) {
    ASSERT_TRUE(a.is_array()) << what;
    if (n >= 0) {
        EXPECT_EQ(a.size(), static_cast<std::size_t>(n)) << what;
    }
    for (const auto& p : a) {
        EXPECT_TRUE(p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer())
            << what << ": " << p.dump();
    }
}

}  // namespace corvane::testing
