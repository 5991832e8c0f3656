// The part of `chronelle --status` that asks the running program over the
// session bus, loaded by the command only when the program runs. It uses the
// bare D-Bus library, one blocking call and no event loop: the command is run
// every few seconds by panels, and Qt's D-Bus module (its thread, its
// application object) would cost more than the whole of the rest.

#include "core/statusreport.h"

#include <dbus/dbus.h>

#include <cstring>
#include <memory>

namespace
{

const char* const kBusName = "fr.trevalde.Chronelle1";
const char* const kBusPath = "/fr/trevalde/Chronelle1";

struct ConnectionCloser {
    void operator()(DBusConnection* connection) const
    {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};

// Reads one variant of the answer into `figures`; unknown names are skipped.
void readValue(const char* name, DBusMessageIter* variant, chronelle::StatusFigures* figures,
               QString* dataFolder)
{
    const int type = dbus_message_iter_get_arg_type(variant);
    if (type == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(variant, &text);
        const QString value = QString::fromUtf8(text);
        if (std::strcmp(name, "Connection") == 0)
            figures->connection = value;
        else if (std::strcmp(name, "State") == 0)
            figures->state = value;
        else if (std::strcmp(name, "PeriodEnd") == 0)
            figures->periodEnd = QDate::fromString(value, Qt::ISODate);
        else if (std::strcmp(name, "DataFolder") == 0)
            *dataFolder = value;
    } else if (type == DBUS_TYPE_INT64) {
        dbus_int64_t number = 0;
        dbus_message_iter_get_basic(variant, &number);
        const struct {
            const char* name;
            qint64* field;
        } numbers[] = {{"UsedSeconds", &figures->used},
                       {"AllowanceSeconds", &figures->allowance},
                       {"WarningSeconds", &figures->warning},
                       {"ConnectedSince", &figures->connectedSince},
                       {"ReceivedBytes", &figures->received},
                       {"SentBytes", &figures->sent},
                       {"DailyBudgetSeconds", &figures->dailyBudget}};
        for (const auto& entry : numbers)
            if (std::strcmp(name, entry.name) == 0)
                *entry.field = number;
    }
}

bool askRunningProgram(const QString& folder, const QString& connection,
                       chronelle::StatusFigures* out)
{
    DBusError error;
    dbus_error_init(&error);
    // A connection of its own, closed at the end: nothing shared is left open.
    const std::unique_ptr<DBusConnection, ConnectionCloser> bus(
        dbus_bus_get_private(DBUS_BUS_SESSION, &error));
    if (!bus) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
    const std::unique_ptr<DBusMessage, MessageUnref> call(dbus_message_new_method_call(
        kBusName, kBusPath, "org.freedesktop.DBus.Properties", "GetAll"));
    if (!call ||
        !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &kBusName, DBUS_TYPE_INVALID))
        return false;
    const std::unique_ptr<DBusMessage, MessageUnref> reply(
        dbus_connection_send_with_reply_and_block(bus.get(), call.get(), 2000, &error));
    if (!reply) {
        dbus_error_free(&error);
        return false;
    }
    DBusMessageIter top, array;
    if (!dbus_message_iter_init(reply.get(), &top) ||
        dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
        return false;
    chronelle::StatusFigures figures;
    QString dataFolder;
    dbus_message_iter_recurse(&top, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(&array, &entry);
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            const char* name = nullptr;
            dbus_message_iter_get_basic(&entry, &name);
            if (dbus_message_iter_next(&entry) &&
                dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
                dbus_message_iter_recurse(&entry, &variant);
                readValue(name, &variant, &figures, &dataFolder);
            }
        }
        dbus_message_iter_next(&array);
    }
    // Another data folder's program; nothing selected yet (the start-up
    // window) or another connection asked: the files tell.
    if (dataFolder != folder || figures.connection.isEmpty() ||
        (!connection.isEmpty() && figures.connection != connection))
        return false;
    *out = figures;
    return true;
}

} // namespace

// The figures of the running program that uses `folder`, when it shows
// `connection` ("" = whichever it shows); false otherwise.
extern "C" __attribute__((visibility("default"))) bool
chronelle_live_figures(const QString& folder, const QString& connection,
                       chronelle::StatusFigures* out)
{
    return askRunningProgram(folder, connection, out);
}
