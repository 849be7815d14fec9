#!/usr/bin/perl
# counts: 18/1 18/3 16/3 blank 3 total 22
use strict;
use warnings;

my $name = shift // 'world';
print <<"EOT";
Hello, $name!
# this line is printed, not a comment
EOT

my $help = <<~'HELP';
    usage: greet NAME
      # the name defaults to "world"
    HELP
print $help if @ARGV > 1; # only when asked

my $mask = 1 << 3; # a shift
print <<EOT . "\n";
  EOT
it's still the document
EOT
