// The about box: the program, its maker and the machine it runs on.
#include "core/aboutpage.h"
#include "ui_aboutpage.h"

#include "core/memoryinfo.h"

#include <QSysInfo>

AboutPage::AboutPage(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutPage)
{
    ui->setupUi(this);
    ui->txtOS->setText(QSysInfo::prettyProductName());
    ui->txtDB->setText(QStringLiteral("quillmere.db"));
    if (const std::optional<quint64> bytes = totalPhysicalMemory())
        ui->txtRAM->setText(formatMemoryGb(*bytes));
}

AboutPage::~AboutPage()
{
    delete ui;
}
