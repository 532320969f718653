#include "platform/qt/standard_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include "platform/framework/afx_types.h"
#include "platform/framework/win_app.h"
#include "platform/win/resource_module.h"

namespace pibo::qt {

namespace {

// Qt's own words in its dialogs (the buttons, "File name:", "Look in:") in the language of the
// program's texts, from Qt's translations where they are installed; read at the first dialog, so
// that a start pays nothing for them.
void TranslateQtDialogs() {
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    done = true;
    const ResourceModule* module = AfxGetResourceHandle();
    const QString language =
        QString::fromUtf8(module && module->language ? module->language : "en");
    if (language == QLatin1String("en"))
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QMessageBox::Icon IconOf(UINT nType) {
    switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;
    }
}

} // namespace

int ShowMessageBox(const std::string& title, const std::string& prompt, UINT nType,
                   QWidget* parent) {
    TranslateQtDialogs();
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    default:
        break;
    }
    QMessageBox box(IconOf(nType), QString::fromStdString(title), QString::fromStdString(prompt),
                    buttons, parent);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

std::optional<std::string> ShowFileDialog(const pibo::framework::FileDialogRequest& request,
                                          QWidget* parent) {
    TranslateQtDialogs();
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.bOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    dialog.setDirectory(QDir::currentPath());
    dialog.setNameFilter(QString::fromStdString(request.filter));
    // "*.*" means every file here, names without a dot included.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({});
    if (!request.fileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace pibo::qt
