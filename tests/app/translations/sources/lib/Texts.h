// A class in a nested namespace and a translate helper that other folders call.
#include <QWidget>

QString LibText(const char* text);

namespace Demo::Inner {

class Panel : public QWidget
{
    Q_OBJECT
public:
    Panel();
    QString later() const;
};

} // namespace Demo::Inner
