// The framework's message box and file dialogs, on Qt's.
#pragma once

#include <optional>
#include <string>

#include "platform/framework/window_system.h"

class QWidget;

namespace pibo::qt {

// IDOK, IDCANCEL, IDYES or IDNO.
int ShowMessageBox(const std::string& title, const std::string& prompt, UINT nType,
                   QWidget* parent);
// "Open" (the file must exist) or "Save As" (asks before replacing a file), opening in the
// current directory, with the single filter "All Files (*.*)", which shows every file.
std::optional<std::string> ShowFileDialog(const pibo::framework::FileDialogRequest& request,
                                          QWidget* parent);

} // namespace pibo::qt
