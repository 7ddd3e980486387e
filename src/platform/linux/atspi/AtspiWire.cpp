#include "platform/linux/atspi/AtspiWire.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace swisky {

namespace {

using Clock = std::chrono::steady_clock;

void initThreads() {
    static std::once_flag once;
    std::call_once(once, [] { dbus_threads_init_default(); });
}

// A connection of our own (never shared with libdbus's other users); null when it cannot be opened.
DBusConnection* openPrivateConnection(const std::string& address) {
    initThreads();
    DBusError error;
    dbus_error_init(&error);
    auto* connection = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    return connection;
}

int millisecondsUntil(AtspiWire::Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// The first argument, stepped into a property read's variant.
bool firstValue(DBusMessage* message, DBusMessageIter& value) {
    if (!message || dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return false;
    if (!dbus_message_iter_init(message, &value)) return false;
    for (int depth = 0; depth < 4 && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT; ++depth) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&value, &inner);
        value = inner;
    }
    return true;
}

// Reads a basic value whose type the caller has checked.
template <typename Basic>
std::int64_t basicOf(DBusMessageIter& value) {
    Basic number{};
    dbus_message_iter_get_basic(&value, &number);
    return static_cast<std::int64_t>(number);
}

std::optional<std::int64_t> integerOf(DBusMessageIter& value) {
    switch (dbus_message_iter_get_arg_type(&value)) {
        case DBUS_TYPE_INT32: return basicOf<dbus_int32_t>(value);
        case DBUS_TYPE_UINT32: return basicOf<dbus_uint32_t>(value);
        case DBUS_TYPE_INT16: return basicOf<dbus_int16_t>(value);
        case DBUS_TYPE_UINT16: return basicOf<dbus_uint16_t>(value);
        case DBUS_TYPE_INT64: return basicOf<dbus_int64_t>(value);
        case DBUS_TYPE_UINT64: return basicOf<dbus_uint64_t>(value);
        case DBUS_TYPE_BYTE: return basicOf<unsigned char>(value);
        default: return std::nullopt;
    }
}

std::string textOf(DBusMessageIter& value) {
    auto type = dbus_message_iter_get_arg_type(&value);
    if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) return {};
    const char* text = nullptr;
    dbus_message_iter_get_basic(&value, &text);
    return text ? text : "";
}

bool holds(DBusMessageIter& value, const char* signature) {
    char* actual = dbus_message_iter_get_signature(&value);
    bool same = actual && std::strcmp(actual, signature) == 0;
    dbus_free(actual);
    return same;
}

AtspiRef refOf(DBusMessageIter& value) {
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_STRUCT || !holds(value, "(so)")) return {};
    DBusMessageIter fields;
    dbus_message_iter_recurse(&value, &fields);
    AtspiRef ref;
    ref.bus = textOf(fields);
    dbus_message_iter_next(&fields);
    ref.path = textOf(fields);
    return ref;
}

void appendBasic(DBusMessage* message, int type, const void* value) {
    if (message) dbus_message_append_args(message, type, value, DBUS_TYPE_INVALID);
}

// The first `most` entries of a reply's first value, an array of the given signature whose
// entries are all of one type; anything else reads as no entries.
template <typename Entry, typename Read>
std::vector<Entry> entriesOf(DBusMessage* message, const char* signature, int entryType, std::size_t most, Read read) {
    std::vector<Entry> result;
    DBusMessageIter value;
    if (!firstValue(message, value) || dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY ||
        !holds(value, signature))
        return result;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&value, &entries);
    while (result.size() < most && dbus_message_iter_get_arg_type(&entries) == entryType) {
        result.push_back(read(entries));
        dbus_message_iter_next(&entries);
    }
    return result;
}

}  // namespace

// ---- replies ---------------------------------------------------------------------------------

AtspiWireReply::AtspiWireReply(DBusMessage* message) : message_(message) {}

AtspiWireReply::AtspiWireReply(AtspiWireReply&& other) noexcept : message_(std::exchange(other.message_, nullptr)) {}

AtspiWireReply& AtspiWireReply::operator=(AtspiWireReply&& other) noexcept {
    if (this != &other) {
        if (message_) dbus_message_unref(message_);
        message_ = std::exchange(other.message_, nullptr);
    }
    return *this;
}

AtspiWireReply::~AtspiWireReply() {
    if (message_) dbus_message_unref(message_);
}

bool AtspiWireReply::isError() const {
    return !message_ || dbus_message_get_type(message_) != DBUS_MESSAGE_TYPE_METHOD_RETURN;
}

std::string AtspiWireReply::errorName() const {
    const char* name = message_ ? dbus_message_get_error_name(message_) : nullptr;
    return name ? name : "";
}

std::optional<std::int64_t> AtspiWireReply::integer() const {
    DBusMessageIter value;
    if (!firstValue(message_, value)) return std::nullopt;
    return integerOf(value);
}

std::optional<double> AtspiWireReply::number() const {
    DBusMessageIter value;
    if (!firstValue(message_, value)) return std::nullopt;
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_DOUBLE) {
        double number = 0;
        dbus_message_iter_get_basic(&value, &number);
        return number;
    }
    if (auto number = integerOf(value)) return static_cast<double>(*number);
    return std::nullopt;
}

std::string AtspiWireReply::text() const {
    DBusMessageIter value;
    if (!firstValue(message_, value)) return {};
    return textOf(value);
}

AtspiRef AtspiWireReply::ref() const {
    DBusMessageIter value;
    if (!firstValue(message_, value)) return {};
    return refOf(value);
}

std::vector<AtspiRef> AtspiWireReply::refList(std::size_t most) const {
    return entriesOf<AtspiRef>(message_, "a(so)", DBUS_TYPE_STRUCT, most, refOf);
}

std::vector<std::string> AtspiWireReply::strings() const {
    return entriesOf<std::string>(message_, "as", DBUS_TYPE_STRING, 256, textOf);
}

std::uint64_t AtspiWireReply::states() const {
    DBusMessageIter value;
    if (!firstValue(message_, value) || dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY || !holds(value, "au"))
        return 0;
    DBusMessageIter words;
    dbus_message_iter_recurse(&value, &words);
    std::uint64_t set = 0;
    for (int word = 0; word < 2 && dbus_message_iter_get_arg_type(&words) == DBUS_TYPE_UINT32; ++word) {
        dbus_uint32_t bits = 0;
        dbus_message_iter_get_basic(&words, &bits);
        set |= std::uint64_t{bits} << (32 * word);
        dbus_message_iter_next(&words);
    }
    return set;
}

std::optional<CGRect> AtspiWireReply::extents() const {
    DBusMessageIter value;
    if (!firstValue(message_, value)) return std::nullopt;
    // A component's extents come as one structure, a text range's as four numbers.
    DBusMessageIter fields;
    if (holds(value, "(iiii)")) dbus_message_iter_recurse(&value, &fields);
    else if (std::strcmp(dbus_message_get_signature(message_), "iiii") == 0) fields = value;
    else return std::nullopt;
    dbus_int32_t numbers[4] = {};
    for (auto& number : numbers) {
        dbus_message_iter_get_basic(&fields, &number);
        dbus_message_iter_next(&fields);
    }
    return CGRectMake(numbers[0], numbers[1], numbers[2], numbers[3]);
}

AtspiWireReply::Properties AtspiWireReply::properties() const {
    Properties properties;
    DBusMessageIter value;
    if (!firstValue(message_, value) || !holds(value, "a{sv}")) return properties;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&value, &entries);
    for (int listed = 0; listed < 256 && dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; ++listed) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(&entries, &entry);
        auto name = textOf(entry);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &variant);
        if (name == "Name") properties.name = textOf(variant);
        else if (name == "Description") properties.description = textOf(variant);
        else if (name == "AccessibleId") properties.identifier = textOf(variant);
        else if (name == "ChildCount") {
            if (auto count = integerOf(variant)) properties.childCount = static_cast<int>(*count);
        }
        dbus_message_iter_next(&entries);
    }
    return properties;
}

std::string AtspiWireReply::attribute(std::initializer_list<std::string_view> names) const {
    DBusMessageIter value;
    if (!firstValue(message_, value) || !holds(value, "a{ss}")) return {};
    DBusMessageIter entries;
    dbus_message_iter_recurse(&value, &entries);
    std::string found;
    std::size_t rank = names.size();
    for (int listed = 0; listed < 256 && dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; ++listed) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        auto name = textOf(entry);
        dbus_message_iter_next(&entry);
        auto at = std::find(names.begin(), names.end(), name);
        if (auto index = static_cast<std::size_t>(at - names.begin()); index < rank) {
            rank = index;
            found = textOf(entry);
        }
        dbus_message_iter_next(&entries);
    }
    return found;
}

// ---- calls -----------------------------------------------------------------------------------

AtspiWireCall::AtspiWireCall(const AtspiRef& target, const char* interface, const char* method) : target_(target) {
    // libdbus aborts on malformed names and paths: another application's references are checked first.
    if (!dbus_validate_bus_name(target.bus.c_str(), nullptr) || !dbus_validate_path(target.path.c_str(), nullptr)) return;
    message_ = dbus_message_new_method_call(target.bus.c_str(), target.path.c_str(), interface, method);
}

AtspiWireCall::AtspiWireCall(AtspiWireCall&& other) noexcept
    : target_(std::move(other.target_)), message_(std::exchange(other.message_, nullptr)) {}

AtspiWireCall::~AtspiWireCall() {
    if (message_) dbus_message_unref(message_);
}

AtspiWireCall& AtspiWireCall::add(std::int32_t value) {
    dbus_int32_t number = value;
    appendBasic(message_, DBUS_TYPE_INT32, &number);
    return *this;
}

AtspiWireCall& AtspiWireCall::add(std::uint32_t value) {
    dbus_uint32_t number = value;
    appendBasic(message_, DBUS_TYPE_UINT32, &number);
    return *this;
}

AtspiWireCall& AtspiWireCall::add(bool value) {
    dbus_bool_t truth = value ? TRUE : FALSE;
    appendBasic(message_, DBUS_TYPE_BOOLEAN, &truth);
    return *this;
}

AtspiWireCall& AtspiWireCall::add(const char* value) {
    appendBasic(message_, DBUS_TYPE_STRING, &value);
    return *this;
}

AtspiWireCall& AtspiWireCall::addPath(const std::string& path) {
    if (!message_) return *this;
    if (!dbus_validate_path(path.c_str(), nullptr)) {
        dbus_message_unref(std::exchange(message_, nullptr));
        return *this;
    }
    const char* value = path.c_str();
    appendBasic(message_, DBUS_TYPE_OBJECT_PATH, &value);
    return *this;
}

AtspiWireCall& AtspiWireCall::addStateMatchRule(std::uint64_t states) {
    if (!message_) return *this;
    constexpr dbus_int32_t kMatchAll = 1;
    const dbus_int32_t words[2] = {static_cast<dbus_int32_t>(states & 0xffffffffU), static_cast<dbus_int32_t>(states >> 32)};
    const dbus_int32_t* wordsPointer = words;
    const dbus_bool_t invert = FALSE;
    DBusMessageIter arguments, rule, list;
    dbus_message_iter_init_append(message_, &arguments);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_STRUCT, nullptr, &rule);
    dbus_message_iter_open_container(&rule, DBUS_TYPE_ARRAY, "i", &list);
    dbus_message_iter_append_fixed_array(&list, DBUS_TYPE_INT32, &wordsPointer, 2);
    dbus_message_iter_close_container(&rule, &list);
    dbus_message_iter_append_basic(&rule, DBUS_TYPE_INT32, &kMatchAll);
    dbus_message_iter_open_container(&rule, DBUS_TYPE_ARRAY, "{ss}", &list);  // no attributes
    dbus_message_iter_close_container(&rule, &list);
    dbus_message_iter_append_basic(&rule, DBUS_TYPE_INT32, &kMatchAll);
    dbus_message_iter_open_container(&rule, DBUS_TYPE_ARRAY, "i", &list);  // any role
    dbus_message_iter_close_container(&rule, &list);
    dbus_message_iter_append_basic(&rule, DBUS_TYPE_INT32, &kMatchAll);
    dbus_message_iter_open_container(&rule, DBUS_TYPE_ARRAY, "s", &list);  // any interface
    dbus_message_iter_close_container(&rule, &list);
    dbus_message_iter_append_basic(&rule, DBUS_TYPE_INT32, &kMatchAll);
    dbus_message_iter_append_basic(&rule, DBUS_TYPE_BOOLEAN, &invert);
    dbus_message_iter_close_container(&arguments, &rule);
    return *this;
}

// ---- the connection --------------------------------------------------------------------------

AtspiWire::AtspiWire(DBusConnection* connection) : connection_(connection) {
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    dbus_connection_set_max_message_size(connection_, kMaxMessageBytes);
    dbus_connection_set_max_received_size(connection_, kMaxReceivedBytes);
}

AtspiWire::~AtspiWire() {
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

std::unique_ptr<AtspiWire> AtspiWire::connectToBus(const std::string& address, Deadline deadline) {
    auto* connection = openPrivateConnection(address);
    if (!connection) return nullptr;
    std::unique_ptr<AtspiWire> wire(new AtspiWire(connection));
    // Registering is one call, bounded like any other (libdbus's own would wait 25 s).
    AtspiWireCall hello({DBUS_SERVICE_DBUS, DBUS_PATH_DBUS}, DBUS_INTERFACE_DBUS, "Hello");
    auto serial = wire->send(hello);
    std::unordered_map<std::uint32_t, AtspiWireReply> replies;
    if (serial) wire->collect({serial}, replies, deadline);
    auto found = replies.find(serial);
    if (found == replies.end() || found->second.isError()) return nullptr;
    return wire;
}

bool AtspiWire::isLocalAddress(const std::string& address) {
    // A peer's address is the peer's own word: anything that would run a program or reach another
    // machine (unixexec:, tcp:, launchd: ...) is refused, as is a list of several.
    return address.starts_with("unix:") && address.find(';') == std::string::npos &&
           (address.find("path=") != std::string::npos || address.find("abstract=") != std::string::npos);
}

std::unique_ptr<AtspiWire> AtspiWire::connectToPeer(const std::string& address) {
    if (!isLocalAddress(address)) return nullptr;
    auto* connection = openPrivateConnection(address);
    if (!connection) return nullptr;
    return std::unique_ptr<AtspiWire>(new AtspiWire(connection));
}

bool AtspiWire::isConnected() const { return dbus_connection_get_is_connected(connection_); }

std::uint32_t AtspiWire::send(const AtspiWireCall& call) {
    if (!call.isValid() || !isConnected()) return 0;
    dbus_uint32_t serial = 0;
    if (!dbus_connection_send(connection_, call.message(), &serial)) return 0;
    return serial;
}

void AtspiWire::collect(const std::vector<std::uint32_t>& serials,
                        std::unordered_map<std::uint32_t, AtspiWireReply>& replies, Deadline deadline) {
    std::unordered_set<std::uint32_t> awaited;
    for (auto serial : serials)
        if (serial && !replies.count(serial)) awaited.insert(serial);
    std::vector<std::pair<std::uint32_t, AtspiWireReply>> received;
    while (!awaited.empty()) {
        received.clear();
        receive([&](std::uint32_t serial) { return awaited.count(serial) != 0; }, received, deadline);
        if (received.empty()) return;
        for (auto& [serial, reply] : received) {
            awaited.erase(serial);
            replies.emplace(serial, std::move(reply));
        }
    }
}

void AtspiWire::receive(const Awaits& awaits, std::vector<std::pair<std::uint32_t, AtspiWireReply>>& replies,
                        Deadline deadline) {
    // Never dbus_connection_flush: it waits without a bound for a peer that does not read. Reading
    // writes what is queued as it goes.
    const auto before = replies.size();
    bool polled = false;
    while (true) {
        auto* message = dbus_connection_pop_message(connection_);
        if (!message) {
            if (replies.size() > before) return;
            int wait = millisecondsUntil(deadline);
            if ((wait == 0 && polled) || !isConnected()) return;
            polled = polled || wait == 0;
            if (!dbus_connection_read_write(connection_, wait)) return;  // disconnected
            continue;
        }
        auto type = dbus_message_get_type(message);
        auto serial = dbus_message_get_reply_serial(message);
        if ((type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) && awaits(serial)) {
            replies.emplace_back(serial, AtspiWireReply(message));
            continue;
        }
        dbus_message_unref(message);  // a late reply, a signal or a call to us: nobody waits for it
    }
}

void AtspiWire::discardStale() {
    dbus_connection_read_write(connection_, 0);
    while (auto* message = dbus_connection_pop_message(connection_)) dbus_message_unref(message);
}

}  // namespace swisky
