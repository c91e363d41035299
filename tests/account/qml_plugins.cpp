// The QML modules the window tests load, imported once for the whole program (a
// plugin imported in two files of one compile batch would be defined twice).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)
