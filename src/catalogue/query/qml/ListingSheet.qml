import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// The pick sheet of the preset lists; what a pick writes is the controller's.
PickSheet {
    id: sheet
    required property var controller
    property real windowWidth: 0
    objectName: "listingSheet"
    items: controller.sheetItems
    columns: Responsive.isMobile(windowWidth) ? 3 : 5
    searchable: false
    onPicked: index => controller.pickSheet(index)
    onDismissed: controller.closeSheet()
    property Connections watcher: Connections {
        target: sheet.controller
        function onSheetChanged() {
            if (sheet.controller.sheetOpen && !sheet.opened)
                sheet.open();
            else if (!sheet.controller.sheetOpen && sheet.visible)
                sheet.close();
        }
    }
}
