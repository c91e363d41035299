import QtQuick
import Kivorel.Core

CoverBadgeBase {
    plotLines: 4
}
