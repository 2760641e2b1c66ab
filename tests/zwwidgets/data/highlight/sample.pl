#!/usr/bin/perl
use strict;
my $name = "world";
my @list = (1, 2, 0x1f);
my %seen = ();
print "Hello, $name and @list\n";
print 'no $interpolation here';
&helper($name);
my $text = "first
second $name";

=pod

Documentation here.

=cut

sub helper { return scalar(@_); }
