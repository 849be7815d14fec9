# counts: 12/2 12/2 12/2 blank 0 total 14
FROM debian:bookworm
# the build tools
RUN <<EOF
set -eu
# refresh the lists first
apt-get update
apt-get install -y cmake
EOF
COPY <<-'CONF' /etc/app.conf
	# the app's settings
	port = 8080
	CONF
CMD ["app"]
-