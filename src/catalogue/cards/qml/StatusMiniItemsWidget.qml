import QtQuick
import Kivorel.Catalogue

// The series poster card (no add button).
PosterCardBody {
    filmCard: false
    showAdd: false
}
