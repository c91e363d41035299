import QtQuick
import Kivorel.Catalogue

// The film poster card.
PosterCardBody {
    filmCard: true
}
