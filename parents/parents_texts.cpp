/*
 * Loads the window's words from the program's string table as UTF-8; the overloads fill "%1" and
 * "%2" with QString::arg.
 */
#include "parents/parents_texts.h"

#include "platform/framework/win_app.h"

namespace pibo::parents {

QString Text(unsigned id) {
    return QString::fromUtf8(static_cast<const char*>(AfxLoadString(id, "")));
}

QString Text(unsigned id, const QString& arg1) {
    return Text(id).arg(arg1);
}

QString Text(unsigned id, const QString& arg1, const QString& arg2) {
    return Text(id).arg(arg1, arg2);
}

} // namespace pibo::parents
