#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <functional>

#include "platform/linux/atspi/AtspiWire.h"

namespace swisky {
namespace {

// A reply whose arguments the function appends, as an application would send it.
AtspiWireReply replyWith(const std::function<void(DBusMessageIter&)>& append) {
    auto* message = dbus_message_new(DBUS_MESSAGE_TYPE_METHOD_RETURN);
    DBusMessageIter arguments;
    dbus_message_iter_init_append(message, &arguments);
    append(arguments);
    return AtspiWireReply(message);
}

void appendString(DBusMessageIter& to, const char* text) { dbus_message_iter_append_basic(&to, DBUS_TYPE_STRING, &text); }

void appendInt(DBusMessageIter& to, dbus_int32_t number) { dbus_message_iter_append_basic(&to, DBUS_TYPE_INT32, &number); }

void appendVariant(DBusMessageIter& to, const char* signature, const std::function<void(DBusMessageIter&)>& append) {
    DBusMessageIter variant;
    dbus_message_iter_open_container(&to, DBUS_TYPE_VARIANT, signature, &variant);
    append(variant);
    dbus_message_iter_close_container(&to, &variant);
}

void appendRef(DBusMessageIter& to, const char* bus, const char* path) {
    DBusMessageIter fields;
    dbus_message_iter_open_container(&to, DBUS_TYPE_STRUCT, nullptr, &fields);
    appendString(fields, bus);
    dbus_message_iter_append_basic(&fields, DBUS_TYPE_OBJECT_PATH, &path);
    dbus_message_iter_close_container(&to, &fields);
}

void appendWords(DBusMessageIter& to, std::vector<dbus_uint32_t> words) {
    DBusMessageIter list;
    dbus_message_iter_open_container(&to, DBUS_TYPE_ARRAY, "u", &list);
    for (auto word : words) dbus_message_iter_append_basic(&list, DBUS_TYPE_UINT32, &word);
    dbus_message_iter_close_container(&to, &list);
}

TEST(AtspiWireReply, ReadsTheShapesAccessibleObjectsAnswerWith) {
    EXPECT_EQ(replyWith([](auto& to) {
                  dbus_uint32_t role = 88;
                  dbus_message_iter_append_basic(&to, DBUS_TYPE_UINT32, &role);
              }).integer(),
              88);
    EXPECT_EQ(replyWith([](auto& to) { appendVariant(to, "i", [](auto& v) { appendInt(v, 5001); }); }).integer(), 5001)
        << "a property read's variant";
    EXPECT_EQ(replyWith([](auto& to) { appendVariant(to, "s", [](auto& v) { appendString(v, "Link 4"); }); }).text(),
              "Link 4");
    EXPECT_EQ(replyWith([](auto& to) { appendWords(to, {0x400u, 0x2u}); }).states(), (std::uint64_t{2} << 32) | 0x400u);
    EXPECT_EQ(replyWith([](auto& to) { appendWords(to, {1u, 2u, 3u}); }).states(), (std::uint64_t{2} << 32) | 1u)
        << "words past the second are no states we know";
    auto frame = replyWith([](auto& to) {
                     DBusMessageIter fields;
                     dbus_message_iter_open_container(&to, DBUS_TYPE_STRUCT, nullptr, &fields);
                     for (dbus_int32_t number : {10, -20, 300, 40}) appendInt(fields, number);
                     dbus_message_iter_close_container(&to, &fields);
                 }).extents();
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, CGRectMake(10, -20, 300, 40));
    auto range = replyWith([](auto& to) {
                     for (dbus_int32_t number : {168, 391, 247, 19}) appendInt(to, number);
                 }).extents();
    ASSERT_TRUE(range) << "a text range's frame comes as four numbers";
    EXPECT_EQ(*range, CGRectMake(168, 391, 247, 19));
    EXPECT_EQ(replyWith([](auto& to) { appendVariant(to, "d", [](auto& v) {
                  double value = 0.25;
                  dbus_message_iter_append_basic(&v, DBUS_TYPE_DOUBLE, &value);
              }); }).number(),
              0.25);
}

TEST(AtspiWireReply, ListsOfReferencesStopAtTheirBound) {
    auto reply = replyWith([](auto& to) {
        DBusMessageIter list;
        dbus_message_iter_open_container(&to, DBUS_TYPE_ARRAY, "(so)", &list);
        for (const char* path : {"/a/1", "/a/2", "/a/3"}) appendRef(list, ":1.4", path);
        dbus_message_iter_close_container(&to, &list);
    });
    auto all = reply.refList(10);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2], (AtspiRef{":1.4", "/a/3"}));
    EXPECT_EQ(reply.refList(2).size(), 2u);
}

TEST(AtspiWireReply, ValuesOfAnotherTypeAreReadAsNothing) {
    // An application chooses what it answers: a number where a text belongs is no text, a list of
    // texts is no list of references, a frame of three numbers is no frame.
    auto number = replyWith([](auto& to) { appendInt(to, 7); });
    EXPECT_EQ(number.text(), "");
    EXPECT_TRUE(number.refList(10).empty());
    EXPECT_EQ(number.states(), 0u);
    EXPECT_FALSE(number.extents());
    auto texts = replyWith([](auto& to) {
        DBusMessageIter list;
        dbus_message_iter_open_container(&to, DBUS_TYPE_ARRAY, "s", &list);
        appendString(list, "org.a11y.atspi.Hyperlink");
        dbus_message_iter_close_container(&to, &list);
    });
    EXPECT_TRUE(texts.refList(10).empty());
    EXPECT_EQ(texts.strings(), std::vector<std::string>{"org.a11y.atspi.Hyperlink"});
    EXPECT_FALSE(texts.integer());
    auto threeNumbers = replyWith([](auto& to) {
        DBusMessageIter fields;
        dbus_message_iter_open_container(&to, DBUS_TYPE_STRUCT, nullptr, &fields);
        for (dbus_int32_t n : {1, 2, 3}) appendInt(fields, n);
        dbus_message_iter_close_container(&to, &fields);
    });
    EXPECT_FALSE(threeNumbers.extents());
    EXPECT_FALSE(replyWith([](auto& to) {
                     for (dbus_int32_t n : {1, 2, 3}) appendInt(to, n);
                 }).extents());
    EXPECT_EQ(threeNumbers.ref(), AtspiRef{});
    AtspiWireReply none;
    EXPECT_TRUE(none.isError());
    EXPECT_EQ(none.text(), "");
}

TEST(AtspiWireReply, PropertiesTakeOnlyTheNamesAndTypesTheyExpect) {
    auto reply = replyWith([](auto& to) {
        DBusMessageIter map, entry;
        dbus_message_iter_open_container(&to, DBUS_TYPE_ARRAY, "{sv}", &map);
        auto add = [&](const char* name, const char* signature, const std::function<void(DBusMessageIter&)>& value) {
            dbus_message_iter_open_container(&map, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            appendString(entry, name);
            appendVariant(entry, signature, value);
            dbus_message_iter_close_container(&map, &entry);
        };
        add("Name", "s", [](auto& v) { appendString(v, "Button 1"); });
        add("Parent", "(so)", [](auto& v) { appendRef(v, ":1.4", "/p"); });
        add("ChildCount", "i", [](auto& v) { appendInt(v, 1); });
        add("Description", "i", [](auto& v) { appendInt(v, 3); });  // not a text
        dbus_message_iter_close_container(&to, &map);
    });
    auto properties = reply.properties();
    EXPECT_EQ(properties.name, "Button 1");
    EXPECT_EQ(properties.childCount, 1);
    EXPECT_EQ(properties.description, "") << "present, but no text";
    EXPECT_FALSE(properties.identifier) << "absent: an older toolkit";
}

TEST(AtspiWireReply, ErrorsKeepTheirName) {
    auto* call = dbus_message_new_method_call(":1.4", "/p", "org.a11y.atspi.Accessible", "GetRole");
    dbus_message_set_serial(call, 5);
    AtspiWireReply reply(dbus_message_new_error(call, "org.freedesktop.DBus.Error.UnknownMethod", "no"));
    dbus_message_unref(call);
    EXPECT_TRUE(reply.isError());
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.UnknownMethod");
    EXPECT_FALSE(reply.integer());
}

TEST(AtspiWireCall, ReferencesLibdbusWouldRejectAreNeverSent) {
    // libdbus aborts the process on a malformed name or path; these come from other applications.
    EXPECT_TRUE(AtspiWireCall({":1.4", "/org/a11y/atspi/accessible/7"}, "org.a11y.atspi.Accessible", "GetRole").isValid());
    EXPECT_FALSE(AtspiWireCall({":1.4", "no/slash"}, "org.a11y.atspi.Accessible", "GetRole").isValid());
    EXPECT_FALSE(AtspiWireCall({"", "/p"}, "org.a11y.atspi.Accessible", "GetRole").isValid());
    EXPECT_FALSE(AtspiWireCall({":1.4", "/p//q"}, "org.a11y.atspi.Accessible", "GetRole").isValid());
    AtspiWireCall invalid({"bad name", "/p"}, "org.a11y.atspi.Accessible", "GetRole");
    invalid.add(1).add("text").addStateMatchRule(1);  // adding to nothing is harmless
    EXPECT_FALSE(invalid.isValid());
}

TEST(AtspiWireCall, StateMatchRuleHasTheCollectionSignature) {
    AtspiWireCall call({":1.4", "/p"}, "org.a11y.atspi.Collection", "GetMatches");
    call.addStateMatchRule(std::uint64_t{1} << 25).add(1U).add(2000).add(false);
    EXPECT_STREQ(dbus_message_get_signature(call.message()), "(aiia{ss}iaiiasib)uib");
}

TEST(AtspiWire, OnlyLocalSocketsAreAcceptedAsAPeersAddress) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"unix:path=/run/user/0/at-spi2-DVW4X2/socket", true},
        {"unix:abstract=/tmp/dbus-XXXX,guid=0123", true},
        {"unixexec:path=/bin/sh,argv1=-c,argv2=touch%20/tmp/x", false},
        {"tcp:host=203.0.113.5,port=4000", false},
        {"unix:path=/tmp/a;tcp:host=203.0.113.5,port=4000", false},
        {"", false},
        {"unix:tmpdir=/tmp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AtspiWire::isLocalAddress(c.address), c.accepted) << c.address;
    EXPECT_EQ(AtspiWire::connectToPeer("unixexec:path=/bin/true"), nullptr);
}

}  // namespace
}  // namespace swisky
