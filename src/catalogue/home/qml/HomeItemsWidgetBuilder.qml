import QtQuick
import Kivorel.Catalogue

// Builds the newest-films row from the payload's "new_movies" (empty when absent).
HomeItemsWidget {
}
