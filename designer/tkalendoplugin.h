// TKalendoPlugin: puts TKalendo into Qt Designer's widget box, so forms can
// place the control and edit its options in the property editor.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TKalendoPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TKalendoPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override; ///< a calendar page of its own, not the theme's
    bool isContainer() const override;
    QString domXml() const override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    /// A TKalendo on the parent, its list empty until the form's properties
    /// build it, as in the compiled form. Without a parent (Designer's
    /// instance for default values) it sits on a hidden holder.
    QWidget *createWidget(QWidget *parent) override;

private:
    bool initialized = false;
};
