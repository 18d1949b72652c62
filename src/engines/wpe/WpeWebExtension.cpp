// The library's extension in each of WPE's web processes: the page's end of
// the channel (WpeProtocol.h). It evaluates the host's scripts in the page,
// gives every document window.kavra, whose calls wait on the host, and tells
// the host of each request before it is sent. While the page waits on the
// host it reads the channel itself, so that a script the host evaluates
// meanwhile runs inside the page's call.
#include "WpeProtocol.h"

#include <glib-unix.h>
#include <wpe/webkit-web-extension.h>

#include <map>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace KAVRA::WpeProtocol;

namespace {

struct Extension
{
    WebKitWebExtension *extension = nullptr;
    std::unique_ptr<Connection> channel;
    WebKitScriptWorld *isolatedWorld = nullptr;
    guint32 serial = 0;
    std::map<guint32, Message> replies;
};

Extension *s_extension = nullptr;

void handle(const Message &message);

// Sends the call and reads the channel until its reply, handling the host's
// own calls meanwhile; false once the host is gone.
bool call(Kind kind, guint64 page, const std::string &text, Message *reply,
    const std::string &extra = std::string())
{
    Connection *channel = s_extension->channel.get();
    Message message;
    message.kind = kind;
    message.serial = ++s_extension->serial;
    message.page = page;
    message.text = text;
    message.extra = extra;
    if (!channel->send(message))
        return false;
    for (;;) {
        const auto found = s_extension->replies.find(message.serial);
        if (found != s_extension->replies.end()) {
            if (reply)
                *reply = found->second;
            s_extension->replies.erase(found);
            return true;
        }
        Message incoming;
        if (channel->next(&incoming))
            handle(incoming);
        else if (!channel->fill(-1))
            return false;
    }
}

void tell(Kind kind, guint64 page)
{
    Message message;
    message.kind = kind;
    message.page = page;
    s_extension->channel->send(message);
}

std::string takeString(char *text)
{
    std::string value(text ? text : "");
    g_free(text);
    return value;
}

void evaluate(const Message &message)
{
    Message result;
    result.kind = Result;
    result.serial = message.serial;
    result.page = message.page;
    WebKitWebPage *page = webkit_web_extension_get_page(s_extension->extension, message.page);
    WebKitFrame *frame = page ? webkit_web_page_get_main_frame(page) : nullptr;
    if (frame) {
        JSCContext *context = message.kind == EvaluateIsolated
            ? webkit_frame_get_js_context_for_script_world(frame, s_extension->isolatedWorld)
            : webkit_frame_get_js_context(frame);
        JSCValue *value
            = jsc_context_evaluate(context, message.text.data(), gssize(message.text.size()));
        if (jsc_context_get_exception(context)) {
            // The host's answer for an error is empty; the page's handlers
            // of errors do not hear of it.
            jsc_context_clear_exception(context);
        } else if (jsc_value_is_string(value)) {
            result.extra = "s";
            result.text = takeString(jsc_value_to_string(value));
        } else if (jsc_value_is_number(value)) {
            char number[G_ASCII_DTOSTR_BUF_SIZE];
            result.extra = "n";
            result.text = g_ascii_dtostr(number, sizeof number, jsc_value_to_double(value));
        } else if (jsc_value_is_boolean(value)) {
            result.extra = "b";
            result.text = jsc_value_to_boolean(value) ? "true" : "false";
        }
        if (value)
            g_object_unref(value);
        g_object_unref(context);
    }
    s_extension->channel->send(result);
}

void handle(const Message &message)
{
    switch (message.kind) {
    case Reply:
        s_extension->replies[message.serial] = message;
        break;
    case Evaluate:
    case EvaluateIsolated:
        evaluate(message);
        break;
    default:
        break;
    }
}

gboolean readable(int, GIOCondition, gpointer)
{
    Connection *channel = s_extension->channel.get();
    if (channel->fill(0)) {
        Message message;
        while (channel->next(&message))
            handle(message);
    }
    // The host is gone: the page runs on without it.
    return channel->isOpen() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// What window.kavra's functions know: the page they call for.
struct Bridge
{
    guint64 page;
    std::string name;
};

std::string firstArgument(GPtrArray *arguments)
{
    if (!arguments || !arguments->len)
        return std::string();
    JSCValue *value = static_cast<JSCValue *>(g_ptr_array_index(arguments, 0));
    if (jsc_value_is_undefined(value) || jsc_value_is_null(value))
        return std::string();
    return takeString(jsc_value_to_string(value));
}

void exec(GPtrArray *arguments, Bridge *bridge)
{
    call(Exec, bridge->page, firstArgument(arguments), nullptr);
}

char *exec2(GPtrArray *arguments, Bridge *bridge)
{
    Message reply;
    call(Exec2, bridge->page, firstArgument(arguments), &reply);
    return g_strndup(reply.text.data(), reply.text.size());
}

char *objectName(GPtrArray *, Bridge *bridge)
{
    return g_strdup(bridge->name.c_str());
}

void destroyBridge(gpointer bridge)
{
    delete static_cast<Bridge *>(bridge);
}

JSCValue *bridgeFunction(JSCContext *context, const char *name, GCallback callback,
    const Bridge &bridge, GType returnType)
{
    return jsc_value_new_function_variadic(
        context, name, callback, new Bridge(bridge), destroyBridge, returnType);
}

void windowObjectCleared(
    WebKitScriptWorld *world, WebKitWebPage *page, WebKitFrame *frame, gpointer)
{
    const guint64 id = webkit_web_page_get_id(page);
    Message reply;
    if (!call(ScriptObject, id, std::string(), &reply) || reply.extra.empty())
        return;
    JSCContext *context = webkit_frame_get_js_context_for_script_world(frame, world);
    const Bridge bridge = { id, reply.extra };
    JSCValue *object = jsc_value_new_object(context, nullptr, nullptr);
    const struct
    {
        const char *name;
        GCallback callback;
        GType returnType;
    } functions[] = { { "exec", G_CALLBACK(exec), G_TYPE_NONE },
        { "exec2", G_CALLBACK(exec2), G_TYPE_STRING },
        { "toString", G_CALLBACK(objectName), G_TYPE_STRING } };
    for (const auto &function : functions) {
        JSCValue *value = bridgeFunction(
            context, function.name, function.callback, bridge, function.returnType);
        jsc_value_object_set_property(object, function.name, value);
        g_object_unref(value);
    }
    jsc_context_set_value(context, "kavra", object);
    g_object_unref(object);
    if (!reply.text.empty()) {
        JSCValue *result
            = jsc_context_evaluate(context, reply.text.data(), gssize(reply.text.size()));
        if (result)
            g_object_unref(result);
        jsc_context_clear_exception(context);
    }
    g_object_unref(context);
}

gboolean sendRequest(WebKitWebPage *page, WebKitURIRequest *request, WebKitURIResponse *, gpointer)
{
    const char *uri = webkit_uri_request_get_uri(request);
    call(Request, webkit_web_page_get_id(page), uri ? uri : "", nullptr);
    return FALSE;
}

// Only the scripts' own messages, as the built-in engine reports them: not
// the engine's network and security notes.
void consoleMessageSent(WebKitWebPage *page, WebKitConsoleMessage *message, gpointer)
{
    const WebKitConsoleMessageSource source = webkit_console_message_get_source(message);
    if (source != WEBKIT_CONSOLE_MESSAGE_SOURCE_JAVASCRIPT
        && source != WEBKIT_CONSOLE_MESSAGE_SOURCE_CONSOLE_API)
        return;
    const char *text = webkit_console_message_get_text(message);
    const char *sourceId = webkit_console_message_get_source_id(message);
    call(Console, webkit_web_page_get_id(page), text ? text : "", nullptr,
        std::to_string(webkit_console_message_get_line(message)) + ':'
            + (sourceId ? sourceId : ""));
}

void pageShown(WebKitWebPage *page)
{
    tell(PageShown, webkit_web_page_get_id(page));
}

void uriChanged(WebKitWebPage *page, GParamSpec *, gpointer)
{
    // A document of the page's is this process's again, perhaps from its
    // back-forward cache: the host's scripts for the page come here.
    pageShown(page);
}

void pageCreated(WebKitWebExtension *, WebKitWebPage *page, gpointer)
{
    g_signal_connect(page, "send-request", G_CALLBACK(sendRequest), nullptr);
    g_signal_connect(page, "console-message-sent", G_CALLBACK(consoleMessageSent), nullptr);
    g_signal_connect(page, "notify::uri", G_CALLBACK(uriChanged), nullptr);
    pageShown(page);
}

int connectTo(const char *path)
{
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A UNIX socket's connection completes at once or fails.
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension *extension, const GVariant *userData)
{
    if (!userData
        || !g_variant_is_of_type(const_cast<GVariant *>(userData), G_VARIANT_TYPE_BYTESTRING))
        return;
    const int fd = connectTo(g_variant_get_bytestring(const_cast<GVariant *>(userData)));
    if (fd < 0) {
        g_warning("Kavra's web process extension could not reach the host");
        return;
    }
    // Lives as long as the process.
    s_extension = new Extension;
    s_extension->extension = extension;
    s_extension->channel.reset(new Connection(fd));
    s_extension->isolatedWorld = webkit_script_world_new();
    g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), readable, nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(pageCreated), nullptr);
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
        G_CALLBACK(windowObjectCleared), nullptr);
}
