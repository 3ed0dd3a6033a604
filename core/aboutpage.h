// The about box: the program, its maker and the machine it runs on.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
namespace Ui {
class AboutPage;
}
QT_END_NAMESPACE

class AboutPage : public QDialog
{
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent);
    ~AboutPage() override;

private:
    Ui::AboutPage *ui;
};
