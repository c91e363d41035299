import QtQuick
import Kivorel.Data

// The shared number paginator; `chosen` follows a click, the page already stored in the
// bar's current page.
CustomNumberPaginator {
    signal chosen
    onPageChanged: chosen()
}
