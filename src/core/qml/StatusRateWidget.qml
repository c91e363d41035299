import QtQuick
import Kivorel.Core

// The series chip: the status text in orange, never "/10".
RateWidget {
    showOutOfTen: false
}
