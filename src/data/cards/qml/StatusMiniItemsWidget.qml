import QtQuick
import Kivorel.Data

// The series poster card (no add button).
PosterCardBody {
    filmCard: false
    showAdd: false
}
