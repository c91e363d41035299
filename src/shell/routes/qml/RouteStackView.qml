import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The page stack of the named routes: Navigator decides, this view carries out.
// AppRoot holds the one instance; tests host it alone to push routes as the app does.
StackView {
    id: stack
    objectName: "navigator"

    Connections {
        target: Navigator
        function onPushRequested(page, properties, replace) {
            if (replace && stack.depth > 0)
                stack.replace(stack.currentItem, page, properties)
            else
                stack.push(page, properties)
        }
        function onPopRequested() {
            if (stack.depth > 1)
                stack.pop()
        }
    }
}
