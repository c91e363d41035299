import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The page stack of the named routes: Navigator decides, this view carries out.
// AppRoot holds the one instance; tests host it alone to push routes as the app does.
StackView {
    id: stack
    objectName: "navigator"

    // Pages slide in by their own position rather than by a transition of the view: the
    // view takes no click while one of its transitions runs, and a page sliding in (the
    // landing shell with its home page) must take the clicks made on it.
    NumberAnimation {
        id: slideIn
        property: "x"
        duration: 400
        easing.type: Easing.OutCubic
        onStopped: if (target)
            target.x = 0
    }

    // A page pushed comes in from the far side; the page a pop reveals from the near one.
    function enter(page, back) {
        slideIn.stop();
        if (!page)
            return;
        slideIn.target = page;
        slideIn.from = (stack.mirrored ? -1 : 1) * (back ? -stack.width : stack.width);
        slideIn.to = 0;
        slideIn.start();
    }

    Connections {
        target: Navigator
        function onPushRequested(page, properties, replace) {
            if (replace && stack.depth > 0)
                stack.enter(stack.replace(stack.currentItem, page, properties, StackView.Immediate), false);
            else
                stack.enter(stack.push(page, properties, StackView.Immediate), false);
        }
        function onPopRequested() {
            if (stack.depth <= 1)
                return;
            stack.pop(StackView.Immediate);
            stack.enter(stack.currentItem, true);
        }
    }
}
