Genel
