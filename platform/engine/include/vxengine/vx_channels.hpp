#pragma once

// The channels the desktop plug-ins serve, their methods, arguments and results. Paths are
// absolute file-system paths in UTF-8. Unknown methods answer "not implemented" (the caller's
// vx::invokeMethod throws PlatformException with code "not_implemented").

namespace vx::channels {

// File chooser: native dialogs (GtkFileChooserNative), modal to the program's window.
//   "openFile"  args {"title"?: text, "initialDirectory"?: path, "confirmButtonText"?: text,
//                     "multiple"?: bool (default false),
//                     "acceptedTypeGroups"?: [{"label": text, "extensions": [text without dot]}]}
//               result: [path, ...]; [] when the dialog was cancelled.
//               Each type group becomes one filter of the dialog, matching its extensions in any
//               letter case; no groups (or an empty extension list) means every file.
//   "getDirectoryPath"
//               args {"title"?: text, "initialDirectory"?: path, "confirmButtonText"?: text}
//               result: path, or null when the dialog was cancelled.
inline constexpr const char* kFileChooser = "vx/file_chooser";

// URL launcher: opens an address with the desktop's handler (gtk_show_uri_on_window).
//   "launch"    args {"url": text}  result: true; error "launch_failed" with the reason.
inline constexpr const char* kUrlLauncher = "vx/url_launcher";

// Window manager: the program's top-level window.
//   "waitUntilReadyToShow"
//               args {"title"?: text, "size"?: {"width","height"}, "minimumSize"?: {...},
//                     "titleBarStyle"?: "normal" | "hidden", "skipTaskbar"?: bool}
//               applies the options, then answers null once the window is ready to show.
//   "setTitle"        args {"title": text}                 result null
//   "setSize"         args {"width": int, "height": int}   result null
//   "getSize"         result {"width","height"}
//   "setMinimumSize"  args {"width": int, "height": int}   result null
//   "setTitleBarStyle" args {"titleBarStyle": "normal" | "hidden"}  result null
//   "setSkipTaskbar"  args {"skipTaskbar": bool}           result null
//   "show"            result null (maps the window)
//   "focus"           result null (raises it and gives it the keyboard focus)
//   "isVisible"       result bool
// Events to the application, as calls on kWindowManagerEvents (the application sets the handler):
//   "onWindowClose"   args null: the window is being closed (it closes; the event only informs).
inline constexpr const char* kWindowManager = "vx/window_manager";
inline constexpr const char* kWindowManagerEvents = "vx/window_manager/events";

// Engine context: "getWindow" result {"xid": int} of the top-level window, or null when it has
// no X11 window yet.
inline constexpr const char* kEngineContext = "vx/engine_context";

// Open file: "getOpenedFiles" result [path, ...]: the entry arguments that name existing files,
// in their order, made absolute.
inline constexpr const char* kOpenFile = "vx/open_file";

// Screen retriever: "getPrimaryDisplay" result {"x","y","width","height","visibleX","visibleY",
// "visibleWidth","visibleHeight","scaleFactor"} of the primary monitor (the first one when none
// is marked primary), in logical pixels.
inline constexpr const char* kScreenRetriever = "vx/screen_retriever";

// Drag-and-drop and clipboard: "getClipboardText" result text or null; "setClipboardText" args
// {"text": text} result null.
inline constexpr const char* kClipboard = "vx/clipboard";

}  // namespace vx::channels
