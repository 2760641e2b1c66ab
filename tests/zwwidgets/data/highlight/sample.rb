# A Ruby sample
require 'set'

=begin
Documentation block
over lines
=end

class Greeter < Object
  attr_reader :name

  def initialize(name)
    @name = name
  end

  def greet?
    puts "Hello, #{@name}\n" if @name =~ /^[A-Z]/
    return 42
  end
end

text = "first
second"
