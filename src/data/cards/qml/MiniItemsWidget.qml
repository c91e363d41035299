import QtQuick
import Kivorel.Data

// The film poster card.
PosterCardBody {
    filmCard: true
}
