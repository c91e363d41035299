import QtQuick
import Kivorel.Core

// A thin circle of progress: the share given, or a turning quarter while unknown.
Item {
    id: spinner
    property color color: StyleConstants.orange
    property real stroke: 2
    property real progress: -1 // -1: unknown
    implicitWidth: 24
    implicitHeight: 24

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.strokeStyle = spinner.color;
            ctx.lineWidth = spinner.stroke;
            ctx.lineCap = "round";
            const r = Math.min(width, height) / 2 - spinner.stroke;
            const share = spinner.progress >= 0 ? Math.max(0.02, spinner.progress) : 0.25;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI);
            ctx.stroke();
        }
        Connections {
            target: spinner
            function onProgressChanged() {
                canvas.requestPaint();
            }
            function onColorChanged() {
                canvas.requestPaint();
            }
        }
        RotationAnimator on rotation  {
            running: spinner.visible && spinner.progress < 0
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
