import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The page stack of the named routes: Navigator decides, this view carries out.
// AppRoot holds the one instance; tests host it alone to push routes as the app does.
StackView {
    id: stack
    objectName: "navigator"

    // A page pushed slides in by its own position rather than by a transition of the
    // view: the view takes no click while one of its transitions runs, and a page
    // sliding in (the landing shell with its home page) must take the clicks made on it.
    NumberAnimation {
        id: slideIn
        property: "x"
        duration: 400
        easing.type: Easing.OutCubic
        onStopped: {
            if (target)
                target.x = 0
            // The page it covered stays drawn under it until it is in place.
            if (stack.covered && stack.covered !== stack.currentItem)
                stack.covered.visible = false
            stack.covered = null
        }
    }
    property Item covered: null

    function enter(page, below) {
        slideIn.stop()
        if (!page)
            return
        if (below) {
            below.visible = true
            stack.covered = below
        }
        slideIn.target = page
        slideIn.from = (stack.mirrored ? -1 : 1) * stack.width
        slideIn.to = 0
        slideIn.start()
    }

    Connections {
        target: Navigator
        function onPushRequested(page, properties, replace) {
            if (replace && stack.depth > 0) {
                stack.enter(stack.replace(stack.currentItem, page, properties, StackView.Immediate), null)
            } else {
                const below = stack.currentItem
                stack.enter(stack.push(page, properties, StackView.Immediate), below)
            }
        }
        function onPopRequested() {
            slideIn.stop()
            if (stack.depth > 1)
                stack.pop()
        }
    }
}
