import QtQuick
import Kivorel.Core

// The ring of the remaining time: track and value, 20 px, stroke 2.5.
Canvas {
    id: ring
    property real value: 0
    width: 20; height: 20
    onValueChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = 2.5
        const r = (width - ctx.lineWidth) / 2
        ctx.strokeStyle = StyleConstants.panel
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        if (value > 0) {
            ctx.strokeStyle = StyleConstants.orange
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value)
            ctx.stroke()
        }
    }
}
