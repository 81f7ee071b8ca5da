/*
 * Parses JSON text into a document and reads it through value views that answer with a neutral
 * default when they point at nothing or at the wrong type. Malformed text must leave the document
 * without a root and with an error text and an offset.
 */
#include "engine/foundation/JsonDoc.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonDoc, ReadsMembersInDocumentOrder) {
    vqjson::Document doc;
    ASSERT_TRUE(doc.parse(QByteArray(R"({"b":1,"a":[true,null,-7,2.5,"x\u00e9"],"b":"second"})")));
    EXPECT_TRUE(doc.errorString().isEmpty());
    const vqjson::Value root = doc.root();
    ASSERT_TRUE(root.isObject());
    ASSERT_EQ(root.size(), 3);
    EXPECT_EQ(root.memberName(0), "b");
    EXPECT_EQ(root.memberName(2), "b");
    EXPECT_EQ(root.member("b").toInt64(), 1); // the first of two equal names
    const vqjson::Value a = root.member("a");
    ASSERT_TRUE(a.isArray());
    ASSERT_EQ(a.size(), 5);
    EXPECT_TRUE(a.at(0).toBool());
    EXPECT_TRUE(a.at(1).isNull());
    EXPECT_EQ(a.at(2).toInt64(), -7);
    EXPECT_DOUBLE_EQ(a.at(3).toDouble(), 2.5);
    EXPECT_EQ(a.at(3).toInt64(), 0); // not a whole number
    EXPECT_EQ(a.at(4).toString(), QString::fromUtf8("x\xc3\xa9"));
    // Views of nothing answer quietly.
    EXPECT_FALSE(a.at(5).isValid());
    EXPECT_FALSE(root.member("none").isString());
    // A negative index is handled like one past the end.
    EXPECT_EQ(a.at(-1).toBytes(), QByteArray());
    EXPECT_EQ(root.memberName(9), QByteArray());
}

TEST(JsonDoc, MalformedTextGivesClearError) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {{"empty", ""},
                 {"truncated", R"({"importSchema": "Pow)"},
                 {"trailing comma", R"({"a":1,})"},
                 {"two roots", "{} {}"},
                 {"bare word", "importSchema"},
                 {"binary", QByteArray("\x00\xff\xfe{", 4)},
                 {"too deep", QByteArray(600, '[') + QByteArray(600, ']')}};
    for (const auto& c : cases) {
        // A new document for each row keeps an earlier error from passing for this one's.
        vqjson::Document doc;
        EXPECT_FALSE(doc.parse(c.text)) << c.name;
        EXPECT_FALSE(doc.isOk()) << c.name;
        EXPECT_FALSE(doc.root().isValid()) << c.name;
        EXPECT_TRUE(doc.errorString().startsWith("JSON error")) << c.name;
    }
    // This document is used again after its failure, so a good parse must also follow a bad one.
    vqjson::Document doc;
    EXPECT_FALSE(doc.parse(QByteArray(R"({"a":1,})")));
    // Offsets count from 0: the comma is at 6, and the brace found where a member name should be
    // is at 7.
    EXPECT_EQ(doc.errorOffset(), 7u);
    EXPECT_TRUE(doc.errorString().contains("offset 7")) << doc.errorString().toStdString();
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(doc.parse(QByteArray("[\"" + QByteArray(600, '[') + "\\\"\"]")));
}

} // namespace
