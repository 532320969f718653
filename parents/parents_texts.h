// The words of the parents' window in the session's language, from the program's module.
#pragma once

#include <QString>

namespace pibo::parents {

// The module's string `id` (res/resource.h), its "%1" filled in when an argument is given.
QString Text(unsigned id);
QString Text(unsigned id, const QString& arg1);
QString Text(unsigned id, const QString& arg1, const QString& arg2);

} // namespace pibo::parents
